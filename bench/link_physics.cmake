target_link_libraries(lumberlane-bench PRIVATE ll_physics)
# The pile benchmark steps bare Bullet beside the engine, with the module's own world settings.
target_link_libraries(lumberlane-bench PRIVATE PkgConfig::BULLET)
