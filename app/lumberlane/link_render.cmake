target_link_libraries(lumberlane PRIVATE ll_render ll_ui ll_audio ll_haptics)
