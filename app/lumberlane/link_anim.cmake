# Animators, tweens, the camera rig and the publisher SDK stand-in for content that uses them.
target_link_libraries(lumberlane PRIVATE ll_anim ll_rig ll_services)
