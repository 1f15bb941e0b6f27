# The game's save files on top of the generic MS-NRBF reader and writer.
ll_add_library(ll_game_savefiles
  SOURCES frame/AtomicFile.cpp frame/SaveGraph.cpp frame/SaveFile.cpp
          construction/saving/SiteSaveFile.cpp
  DEPS ll_nrbf)
# The JSON form of the save files: the save-file tool prints it, the dump shows the record in it.
ll_add_library(ll_save_json SOURCES frame/SaveJson.cpp DEPS ll_game_savefiles nlohmann_json::nlohmann_json)
