# The game's save files on top of the generic MS-NRBF reader and writer.
ll_add_library(ll_game_savefiles
  SOURCES frame/AtomicFile.cpp frame/SaveGraph.cpp frame/SaveFile.cpp
          construction/saving/SiteSaveFile.cpp
  DEPS ll_nrbf)
