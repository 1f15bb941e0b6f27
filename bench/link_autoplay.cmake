# A level played by the autoplay, headless and in a window.
if(TARGET ll_game_autoplay)
  target_link_libraries(lumberlane-bench PRIVATE ll_game_autoplay ll_game_endgame ll_render ll_ui)
endif()
