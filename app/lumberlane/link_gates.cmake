# Gates, planks and year gates.
target_link_libraries(lumberlane PRIVATE ll_game_gates)
