#pragma once
// The JSON form of the save files: every map in file order, enumeration keys and values by name
// (their number when they have none), integer keys as decimal text, floats as the shortest text
// that reads back to the same 32-bit value ("NaN", "Infinity", "-Infinity" as strings).
#include <istream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/saves/SaveData.h"
#include "game/saves/SiteSaveData.h"

namespace savejson {

std::string ToJson(const BaseAssets::SaveData& data);
std::string ToJson(const Ardenvale::Saving::SiteState& state);

// A document that is not such a record; the message names the place in it.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a JSON document in time linear in its size, keeping the members of each object in file
// order. A key given twice in one object is refused (the message names it and its place), where a
// plain parse would keep one of the two without a word. Throws JsonError.
nlohmann::ordered_json ParseJson(std::istream& in);

// A progress record has "level"; anything else is a construction site file.
bool IsProgressRecord(const nlohmann::ordered_json& j);
BaseAssets::SaveData SaveDataFromJson(const nlohmann::ordered_json& j);
Ardenvale::Saving::SiteState SiteStateFromJson(const nlohmann::ordered_json& j);

std::string FloatText(float f);

}  // namespace savejson
