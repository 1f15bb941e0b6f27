target_link_libraries(lumberlane-bench PRIVATE ll_render ll_ui)
