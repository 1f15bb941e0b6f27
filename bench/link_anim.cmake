target_link_libraries(lumberlane-bench PRIVATE ll_anim ll_rig ll_services)
