# Android (the NDK's toolchain file sets ANDROID; arm64-v8a): the third-party libraries built from
# the source archives pinned in android/sources.lock, each checked against its SHA-256 before it
# is unpacked. Nothing is downloaded here (android/fetch-sources does that, once, on purpose).
# The targets carry the names the Linux branch gives them, so no module's CMake changes.
# Not built or run on the machines this repository is developed on: they have no NDK.
if(NOT CMAKE_ANDROID_ARCH_ABI STREQUAL "arm64-v8a" AND NOT ANDROID_ABI STREQUAL "arm64-v8a")
  message(FATAL_ERROR "The game ships for arm64-v8a only (ANDROID_ABI=arm64-v8a)")
endif()
set(ROPEGUARD_ANDROID_SOURCES "${PROJECT_SOURCE_DIR}/android/third_party" CACHE PATH
    "Folder with the archives of android/sources.lock (android/fetch-sources fills it)")

# rg_android_source(NAME) unpacks NAME's archive into the build tree; sets NAME_SOURCE_DIR.
file(STRINGS ${PROJECT_SOURCE_DIR}/android/sources.lock rg_lock_lines REGEX "^[^#]")
function(rg_android_source name)
  foreach(line ${rg_lock_lines})
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 0 entry)
    if(entry STREQUAL name)
      list(GET fields 1 version)
      list(GET fields 2 archive)
      list(GET fields 4 sha)
    endif()
  endforeach()
  if(NOT archive)
    message(FATAL_ERROR "android/sources.lock has no entry ${name}")
  endif()
  set(path ${ROPEGUARD_ANDROID_SOURCES}/${archive})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${name} ${version}: ${path} is missing; run android/fetch-sources")
  endif()
  if(sha STREQUAL "-")
    message(FATAL_ERROR "${name} ${version}: no SHA-256 recorded in android/sources.lock; run android/fetch-sources --record")
  endif()
  file(SHA256 ${path} got)
  if(NOT got STREQUAL sha)
    message(FATAL_ERROR "${name} ${version}: ${path} has SHA-256 ${got}, android/sources.lock says ${sha}")
  endif()
  set(into ${CMAKE_BINARY_DIR}/android-sources/${name}-${version})
  if(NOT EXISTS ${into}/.unpacked)
    file(REMOVE_RECURSE ${into})
    file(ARCHIVE_EXTRACT INPUT ${path} DESTINATION ${into}.tmp)
    # Archives hold one top folder (the amalgamation too); its contents become the source dir.
    file(GLOB top LIST_DIRECTORIES true ${into}.tmp/*)
    list(LENGTH top count)
    if(count EQUAL 1 AND IS_DIRECTORY ${top})
      file(RENAME ${top} ${into})
      file(REMOVE_RECURSE ${into}.tmp)
    else()
      file(RENAME ${into}.tmp ${into})
    endif()
    file(TOUCH ${into}/.unpacked)
  endif()
  set(${name}_SOURCE_DIR ${into} PARENT_SCOPE)
endfunction()

# rg_android_options(VALUE OPTION...) sets the build options of a dependency.
function(rg_android_options value)
  foreach(option ${ARGN})
    set(${option} ${value} CACHE BOOL "" FORCE)
  endforeach()
endfunction()

# SDL: its own CMake build, as the shared libSDL2.so that SDL's Java activity loads by name.
rg_android_source(SDL2)
rg_android_options(ON SDL_SHARED)
rg_android_options(OFF SDL_STATIC SDL_TEST)
add_subdirectory(${SDL2_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/SDL2 EXCLUDE_FROM_ALL)
# Its exported API stays; what nothing reaches is dropped, and the relocations packed as libmain's.
target_link_options(SDL2 PRIVATE -Wl,--gc-sections -Wl,--icf=all -Wl,--pack-dyn-relocs=android)
add_library(rg_sdl2 INTERFACE)
target_link_libraries(rg_sdl2 INTERFACE SDL2::SDL2)

# Bullet, single precision like Debian's build, with the soft bodies the ropes use.
rg_android_source(bullet3)
rg_android_options(OFF BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS
  BUILD_PYBULLET INSTALL_LIBS USE_DOUBLE_PRECISION BUILD_SHARED_LIBS)
add_subdirectory(${bullet3_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/bullet3 EXCLUDE_FROM_ALL)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${bullet3_SOURCE_DIR}/src)
target_link_libraries(PkgConfig::BULLET INTERFACE BulletSoftBody BulletDynamics BulletCollision LinearMath)

rg_android_source(recast)
rg_android_options(OFF RECASTNAVIGATION_DEMO RECASTNAVIGATION_TESTS RECASTNAVIGATION_EXAMPLES)
add_subdirectory(${recast_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/recast EXCLUDE_FROM_ALL)
add_library(rg_recast INTERFACE)
# Debian installs the headers of all three in one folder; the sources keep them per library.
target_include_directories(rg_recast SYSTEM INTERFACE ${recast_SOURCE_DIR}/Recast/Include
  ${recast_SOURCE_DIR}/Detour/Include ${recast_SOURCE_DIR}/DetourCrowd/Include)
target_link_libraries(rg_recast INTERFACE DetourCrowd Detour Recast)

# Dear ImGui has no build of its own: its core files, as Debian's libimgui has them.
rg_android_source(imgui)
add_library(rg_imgui_sources STATIC ${imgui_SOURCE_DIR}/imgui.cpp ${imgui_SOURCE_DIR}/imgui_draw.cpp
  ${imgui_SOURCE_DIR}/imgui_tables.cpp ${imgui_SOURCE_DIR}/imgui_widgets.cpp)
target_include_directories(rg_imgui_sources PUBLIC ${imgui_SOURCE_DIR})
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::IMGUI INTERFACE rg_imgui_sources)

# stb: headers, and one file with the implementations Debian's libstb compiles.
rg_android_source(stb)
file(WRITE ${CMAKE_BINARY_DIR}/android-sources/stb_impl.c
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(rg_stb_sources STATIC ${CMAKE_BINARY_DIR}/android-sources/stb_impl.c)
# Images and fonts are decoded while a scene loads, never per frame.
target_compile_options(rg_stb_sources PRIVATE -Os)
target_include_directories(rg_stb_sources PUBLIC ${stb_SOURCE_DIR})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE rg_stb_sources)

rg_android_source(sqlite)
add_library(rg_sqlite STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(rg_sqlite PUBLIC ${sqlite_SOURCE_DIR})
target_compile_definitions(rg_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
# The analytics queues write a few rows per level: SQLite built for size (-O3 makes it 1 MB).
target_compile_options(rg_sqlite PRIVATE -Os)
add_library(SQLite::SQLite3 ALIAS rg_sqlite)

# Header-only libraries: rg_android_headers(NAME ALIAS INCLUDE_SUBDIR).
function(rg_android_headers name alias subdir)
  rg_android_source(${name})
  add_library(rg_headers_${name} INTERFACE)
  target_include_directories(rg_headers_${name} SYSTEM INTERFACE ${${name}_SOURCE_DIR}/${subdir})
  add_library(${alias} ALIAS rg_headers_${name})
endfunction()
rg_android_headers(nlohmann_json nlohmann_json::nlohmann_json single_include)
rg_android_headers(glm glm::glm .)
rg_android_headers(CLI11 CLI11::CLI11 include)
rg_android_source(tweeny)
set(TWEENY_INCLUDE_DIR ${tweeny_SOURCE_DIR}/include)
# tinygltf is one header, the one Debian's libtinygltf-dev puts on the build machine (scripts/setup);
# it is copied alone so that no other host header is seen.
find_path(RG_HOST_TINYGLTF tiny_gltf.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${RG_HOST_TINYGLTF}/tiny_gltf.h DESTINATION ${CMAKE_BINARY_DIR}/android-sources/tinygltf)
add_library(rg_tinygltf INTERFACE)
target_include_directories(rg_tinygltf SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/android-sources/tinygltf)

# Analytics delivery: zlib is the NDK's own libz; OpenSSL (HMAC signatures, TLS) and libcurl are
# built from their pinned sources at build time, OpenSSL with its own Configure (it has no CMake
# build), curl with CMake against that OpenSSL. Both static, so libmain.so carries them.
include(ExternalProject)
find_package(ZLIB REQUIRED)
add_library(PkgConfig::RG_ZLIB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::RG_ZLIB INTERFACE ZLIB::ZLIB)

rg_android_source(openssl)
set(rg_openssl_prefix ${CMAKE_BINARY_DIR}/third_party/openssl-install)
get_filename_component(rg_ndk_bin ${CMAKE_C_COMPILER} DIRECTORY)
execute_process(COMMAND nproc OUTPUT_VARIABLE rg_nproc OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ROPEGUARD_ANDROID_JOBS ${rg_nproc} CACHE STRING "Parallel jobs of OpenSSL's make")
# Delivery needs a TLS 1.2/1.3 client with the ciphers servers offer today (ECDHE with RSA or
# ECDSA certificates, AES-GCM, ChaCha20-Poly1305), X.509 verification, SHA-2 and HMAC (request
# signatures): everything else OpenSSL can build is left out, which saves build time and size.
set(rg_openssl_options no-shared no-tests no-legacy no-deprecated no-engine no-dso no-module
  no-autoload-config no-async no-comp no-ct no-cms no-ocsp no-srp no-srtp no-ts no-ui-console
  no-ssl3 no-tls1 no-tls1_1 no-dtls no-dgram no-nextprotoneg no-psk no-dh no-dsa no-ec2m no-sm2
  no-aria no-bf no-blake2 no-camellia no-cast no-cmac no-des no-gost no-idea no-md4 no-mdc2
  no-ocb no-rc2 no-rc4 no-rc5 no-rmd160 no-scrypt no-seed no-siphash no-siv no-sm3 no-sm4
  no-whirlpool no-padlockeng no-afalgeng no-capieng)
ExternalProject_Add(rg_openssl_build
  SOURCE_DIR ${openssl_SOURCE_DIR}
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ANDROID_NDK_ROOT=${CMAKE_ANDROID_NDK} PATH=${rg_ndk_bin}:$ENV{PATH}
    perl <SOURCE_DIR>/Configure android-arm64 -D__ANDROID_API__=${ANDROID_NATIVE_API_LEVEL}
    ${rg_openssl_options} -Os -ffunction-sections -fdata-sections -Wno-macro-redefined
    --prefix=${rg_openssl_prefix} --libdir=lib
  BUILD_COMMAND ${CMAKE_COMMAND} -E env ANDROID_NDK_ROOT=${CMAKE_ANDROID_NDK} PATH=${rg_ndk_bin}:$ENV{PATH}
    make -s -j${ROPEGUARD_ANDROID_JOBS} build_libs
  INSTALL_COMMAND ${CMAKE_COMMAND} -E env PATH=${rg_ndk_bin}:$ENV{PATH} make -s install_dev
  BUILD_BYPRODUCTS ${rg_openssl_prefix}/lib/libcrypto.a ${rg_openssl_prefix}/lib/libssl.a)
file(MAKE_DIRECTORY ${rg_openssl_prefix}/include)
add_library(rg_openssl_crypto STATIC IMPORTED)
set_target_properties(rg_openssl_crypto PROPERTIES IMPORTED_LOCATION ${rg_openssl_prefix}/lib/libcrypto.a
  INTERFACE_INCLUDE_DIRECTORIES ${rg_openssl_prefix}/include)
add_dependencies(rg_openssl_crypto rg_openssl_build)
add_library(rg_openssl_ssl STATIC IMPORTED)
set_target_properties(rg_openssl_ssl PROPERTIES IMPORTED_LOCATION ${rg_openssl_prefix}/lib/libssl.a
  INTERFACE_LINK_LIBRARIES rg_openssl_crypto)
add_dependencies(rg_openssl_ssl rg_openssl_build)
add_library(PkgConfig::LIBCRYPTO INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBCRYPTO INTERFACE rg_openssl_crypto)

# curl: HTTP and HTTPS only, over that OpenSSL. The toolchain confines find_package to the sysroot,
# so OpenSSL and zlib are named by path. No CA bundle or folder is compiled in (the build machine's
# would be wrong on a phone): the transport names the device's certificates at run time.
rg_android_source(curl)
set(rg_curl_prefix ${CMAKE_BINARY_DIR}/third_party/curl-install)
set(rg_curl_launcher)
if(CMAKE_C_COMPILER_LAUNCHER)
  set(rg_curl_launcher -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(rg_curl_build
  SOURCE_DIR ${curl_SOURCE_DIR}
  DEPENDS rg_openssl_build
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DANDROID_ABI=${ANDROID_ABI}
    -DANDROID_PLATFORM=${ANDROID_PLATFORM} -DCMAKE_BUILD_TYPE=MinSizeRel ${rg_curl_launcher}
    -DCMAKE_INSTALL_PREFIX=${rg_curl_prefix} -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF
    -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DPICKY_COMPILER=OFF
    -DCURL_USE_OPENSSL=ON -DOPENSSL_USE_STATIC_LIBS=ON -DOPENSSL_ROOT_DIR=${rg_openssl_prefix}
    -DOPENSSL_INCLUDE_DIR=${rg_openssl_prefix}/include
    -DOPENSSL_CRYPTO_LIBRARY=${rg_openssl_prefix}/lib/libcrypto.a
    -DOPENSSL_SSL_LIBRARY=${rg_openssl_prefix}/lib/libssl.a
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none -DCURL_CA_FALLBACK=OFF
    -DHTTP_ONLY=ON -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_ALTSVC=ON -DCURL_DISABLE_DOH=ON
    -DCURL_DISABLE_MIME=ON -DCURL_DISABLE_NETRC=ON -DCURL_DISABLE_GETOPTIONS=ON
    -DCURL_DISABLE_PROGRESS_METER=ON -DCURL_DISABLE_CRYPTO_AUTH=ON -DCURL_DISABLE_LDAP=ON
    -DCURL_DISABLE_LDAPS=ON -DENABLE_UNIX_SOCKETS=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF
    -DCURL_ZSTD=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_GSSAPI=OFF
    -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF
  BUILD_BYPRODUCTS ${rg_curl_prefix}/lib/libcurl.a)
file(MAKE_DIRECTORY ${rg_curl_prefix}/include)
add_library(rg_curl STATIC IMPORTED)
set_target_properties(rg_curl PROPERTIES IMPORTED_LOCATION ${rg_curl_prefix}/lib/libcurl.a
  INTERFACE_INCLUDE_DIRECTORIES ${rg_curl_prefix}/include INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "rg_openssl_ssl;ZLIB::ZLIB")
add_dependencies(rg_curl rg_curl_build)
add_library(PkgConfig::LIBCURL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBCURL INTERFACE rg_curl)

# Assets come from the package's asset manager (libandroid); zip archives are a desktop path.
add_library(rg_asset_sources INTERFACE)
target_link_libraries(rg_asset_sources INTERFACE android)

find_library(GLESV2_LIB GLESv3 REQUIRED)
find_library(EGL_LIB EGL REQUIRED)
find_package(Threads REQUIRED)

# libc++_shared.so for the package: the kit's copy has 4 KB pages, which 16 KB-page devices refuse,
# so it is linked again from the kit's static libc++ (which holds libc++abi and libunwind) with
# the same exports and 16 KB pages. `make apk` packs this one.
set(rg_cxx_static ${CMAKE_SYSROOT}/usr/lib/aarch64-linux-android/libc++_static.a)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/libc++_shared.so
  COMMAND ${CMAKE_CXX_COMPILER} --target=aarch64-linux-android${ANDROID_NATIVE_API_LEVEL} --sysroot=${CMAKE_SYSROOT}
    -shared -nostdlib++ -o ${CMAKE_BINARY_DIR}/libc++_shared.so -Wl,-soname,libc++_shared.so
    -Wl,--build-id=sha1 -Wl,--no-rosegment -Wl,--no-undefined -Wl,-z,max-page-size=16384 -Wl,-z,now
    -Wl,-z,nodelete -Wl,--whole-archive ${rg_cxx_static} -Wl,--no-whole-archive -ldl
  DEPENDS ${rg_cxx_static} VERBATIM)
add_custom_target(cxx_shared DEPENDS ${CMAKE_BINARY_DIR}/libc++_shared.so)
