# The end of the run: the level scenes carry the block field and the house.
if(TARGET ll_game_endgame)
  target_link_libraries(lumberlane-bench PRIVATE ll_game_endgame)
endif()
