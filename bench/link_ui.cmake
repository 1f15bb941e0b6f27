# The UI benchmarks step the game's level scene too: every module and game subsystem it uses.
target_link_libraries(lumberlane-bench PRIVATE ll_ui ll_anim ll_rig ll_services ll_physics ll_audio ll_haptics
                                               ll_game_common ll_game_frame ll_game_values)
