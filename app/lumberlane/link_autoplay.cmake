# The game playing itself (--autoplay).
target_link_libraries(lumberlane PRIVATE ll_game_autoplay)
