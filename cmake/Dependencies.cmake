# Third-party libraries, all from Debian packages (scripts/setup installs them). Each becomes an
# imported target so that modules link by name and never see include paths of their own.
# An Android build (the NDK's toolchain file sets ANDROID) builds them from pinned sources instead.
if(ANDROID)
  include(${CMAKE_CURRENT_LIST_DIR}/AndroidDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Analytics delivery: HTTPS transfers, HMAC signatures and gzip bodies.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(RG_ZLIB REQUIRED IMPORTED_TARGET zlib)
if(ROPEGUARD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROPEGUARD_BENCH)
  find_package(benchmark REQUIRED)
endif()

add_library(rg_sdl2 INTERFACE)
if(TARGET SDL2::SDL2)
  target_link_libraries(rg_sdl2 INTERFACE SDL2::SDL2)
else()
  target_include_directories(rg_sdl2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(rg_sdl2 INTERFACE ${SDL2_LIBRARIES})
endif()

# Zip archives of assets (--assets FILE.zip, the package tool).
add_library(rg_zip INTERFACE)
target_link_libraries(rg_zip INTERFACE PkgConfig::LIBZIP)
add_library(rg_asset_sources INTERFACE)
target_link_libraries(rg_asset_sources INTERFACE rg_zip)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(rg_recast INTERFACE)
target_include_directories(rg_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(rg_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h)
# glTF models: tinygltf's header, compiled in the one file that reads models (not Debian's shared
# library, so that the Android build compiles the same code).
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
add_library(rg_tinygltf INTERFACE)
target_include_directories(rg_tinygltf SYSTEM INTERFACE ${TINYGLTF_INCLUDE_DIR})
find_library(GLESV2_LIB GLESv2)
find_library(EGL_LIB EGL)
