add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)

# A broken invariant must stop the program rather than turn into a wrong answer, so assertions stay
# on in release builds.
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

if(LTL_SANITIZE OR LTL_FUZZ)
  set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LTL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
