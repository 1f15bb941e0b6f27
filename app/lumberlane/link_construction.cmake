# The construction site and its saving system; the menu's SITE button opens it.
target_link_libraries(lumberlane PRIVATE ll_game_construction)
