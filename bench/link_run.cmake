# The run of a shipped level links the game as the executable does.
target_link_libraries(lumberlane-bench PRIVATE ll_physics ll_anim ll_rig ll_services ll_audio ll_haptics ll_game_common
                      ll_game_frame ll_game_values ll_game_runner ll_game_hammers ll_game_cameras)
if(TARGET ll_game_gates)
  target_link_libraries(lumberlane-bench PRIVATE ll_game_gates)
endif()
if(TARGET ll_game_sources)
  target_link_libraries(lumberlane-bench PRIVATE ll_game_sources)
endif()
