# The run: character, road, run director, hammers and cameras.
target_link_libraries(lumberlane PRIVATE ll_game_runner ll_game_hammers ll_game_cameras)
