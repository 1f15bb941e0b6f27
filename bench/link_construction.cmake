# The construction site's frame benchmarks step the site scene.
target_link_libraries(lumberlane-bench PRIVATE ll_game_construction)
