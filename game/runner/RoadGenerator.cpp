/*
 * Builds the level's road from its section list. Generate walks the list with a running z and
 * gives each entry a child object with its RoadObject, ground collider, slab and additions; it
 * then records the road's extent and fits the side band to it. The dimensions come from the
 * settings asset by section kind. Awake builds only while no sections are listed, so a caller that
 * needs the road sooner can run Generate first and its result is kept.
 */
#include "game/runner/RoadGenerator.h"

#include <cmath>

#include "engine/core/ContentCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/Band.h"
#include "game/runner/BandGenerator.h"
#include "game/runner/RoadObject.h"
#include "game/runner/TerrainGenerator.h"

namespace {
constexpr int kGroundLayer = 3;
}

void RoadGenerator::OnValidate() {
    // A section of negative length would fold the road back on itself: the end section and the
    // finish would stand behind the start, where the run never goes.
    for (size_t i = 0; i < roads.size(); ++i)
        if (!(roads[i].length >= 0) || !std::isfinite(roads[i].length))
            eng::FailContent(*this, "roads[" + std::to_string(i) + "]/length",
                             "a section length of 0 or more, not " + eng::ShownNumber(roads[i].length));
}

void RoadGenerator::Awake() {
    if (!Generated()) Generate();
}

void RoadGenerator::Generate() {
    roadObjects.clear();
    const RoadDataSettings* s = settings.get();
    if (!s) {
        eng::Log::Error("RoadGenerator \"" + object().Path() +
                        "\" has no settings: set \"settings\" to a RoadDataSettings asset");
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    const float origin = transform().position().z + zOffset;
    float z = origin;
    int index = 0;
    for (const RoadType& road : roads) {
        const RoadData* data = s->GetData(road.type);
        if (!data) {
            eng::Log::Error("RoadGenerator \"" + object().Path() + "\": no road data for section " +
                            std::to_string(index) + "'s kind; add it to the settings' roadDatas");
            // Sections laid before this one stay in place and in the list, but roadStart, roadEnd
            // and the band are left as they were.
            return;
        }
        eng::Object* section = engine.CreateObject("Section " + std::to_string(index), &transform());
        section->layer = kGroundLayer;
        section->tag = "Ground";
        // z already includes the parent's own z, so it is set as a world position; as a local one
        // it would count that twice.
        section->transform().SetPosition({transform().position().x, transform().position().y, z});
        auto* ro = section->AddComponent<RoadObject>();
        ro->Init(road, *data, z);
        auto* box = section->AddComponent<eng::BoxCollider>();
        box->size = {data->width, data->thickness, road.length};
        // The section's origin lies on the top surface at its near edge, so the box is moved down
        // and forward by half its size. Thickness 1 and length 10 give the center (0, -0.5, 5),
        // covering y -1 to 0 and z 0 to 10.
        box->center = {0, -data->thickness / 2, road.length / 2};

        eng::Handle<eng::Object> slab;
        TerrainGenerator::CreateTerrain({data->width, road.length, startBuffer, endBuffer, data->thickness},
                                        data->material.asset, slab);
        if (eng::Object* o = slab.get()) {
            o->layer = kGroundLayer;
            o->transform().SetParent(&section->transform(), false);
        }
        for (const RoadAddition& add : data->additions) {
            if (!add.additionTemplate) continue;
            eng::Object* a = eng::Instantiate(add.additionTemplate->root(), &section->transform());
            // The position is a fraction of the section's length: length 10, position 0.5 and an
            // offset z of 1 give a local z of 6.
            a->transform().SetLocalPosition(eng::Vec3{0, 0, road.length * add.position} + add.offset);
            if (add.stretch) {
                // Multiplies the template's own z scale, so a template one unit long comes to span
                // the whole section.
                eng::Vec3 sc = a->transform().localScale();
                a->transform().SetLocalScale({sc.x, sc.y, sc.z * road.length});
            }
        }
        roadObjects.emplace_back(ro);
        // The next section starts where this one ends: lengths 10 and 20 from an origin of 0 start
        // at 0 and 10, and the road ends at 30.
        z += road.length;
        ++index;
    }
    // Set only once all sections are laid; the band below takes its length and position from these
    // two.
    roadStart = origin;
    roadEnd = z;

    // The band runs beside the whole road.
    if (BandGenerator* bg = GetComponentInChildren<BandGenerator>(true)) {
        if (Band* band = bg->object().GetComponentInChildren<Band>(true)) {
            eng::Object& bo = band->object();
            // One mesh covers the full length, so unlike the slabs it has no neighbours to meet
            // and its buffers are 0.
            auto mesh = TerrainGenerator::BuildMesh({bg->width, roadEnd - roadStart, 0, 0, bg->thickness});
            auto* filter = bo.GetComponent<eng::MeshFilter>();
            // A filter or renderer already on the band is reused, and one is added only where it
            // is missing.
            if (!filter) filter = bo.AddComponent<eng::MeshFilter>();
            filter->SetMesh(mesh);
            auto* renderer = bo.GetComponent<eng::MeshRenderer>();
            if (!renderer) renderer = bo.AddComponent<eng::MeshRenderer>();
            // The settings' material is a fallback: a renderer that already has one keeps it.
            if (bg->material && !renderer->sharedMaterial()) renderer->SetSharedMaterial(bg->material.asset);
            // The offset's x and y are taken as world coordinates, while its z counts from the
            // road's start.
            bo.transform().SetPosition({bg->offset.x, bg->offset.y, roadStart + bg->offset.z});
        }
    }
}

LL_REFLECT_NAMED(RoadGenerator, "RoadGenerator") {
    r.Base<eng::Component>();
    r.Field("zOffset", &RoadGenerator::zOffset);
    r.Field("roads", &RoadGenerator::roads);
    r.Field("settings", &RoadGenerator::settings);
    r.Field("roadStart", &RoadGenerator::roadStart);
    r.Field("roadEnd", &RoadGenerator::roadEnd);
    r.Field("roadObjects", &RoadGenerator::roadObjects);
    r.Field("makeTerrainsStatic", &RoadGenerator::makeTerrainsStatic);
    r.Field("startBuffer", &RoadGenerator::startBuffer);
    r.Field("endBuffer", &RoadGenerator::endBuffer);
}
