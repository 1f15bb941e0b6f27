# The mixer benchmarks.
target_link_libraries(lumberlane-bench PRIVATE ll_audio)
