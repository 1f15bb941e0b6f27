# The end of the run: block field, house assembly and the house's UI and camera.
target_link_libraries(lumberlane PRIVATE ll_game_endgame)
