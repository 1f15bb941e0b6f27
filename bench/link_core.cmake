target_link_libraries(lumberlane-bench PRIVATE ll_core)
