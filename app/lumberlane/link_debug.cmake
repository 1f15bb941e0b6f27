# The state probe the web page exports for its browser test.
target_link_libraries(lumberlane PRIVATE ll_game_debug)
