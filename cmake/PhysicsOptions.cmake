# The build settings that every target of this project links, the fuzz build's
# included: the language level, the include folder, the exact-float flags and
# the warnings, on one INTERFACE target, physics_options.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)  # for tools/tidy.sh

get_filename_component(PHYS_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

add_library(physics_options INTERFACE)
target_include_directories(physics_options INTERFACE ${PHYS_ROOT})

# The host relies on the same request giving the same reply bytes on every
# build and machine, so every float operation is one single-precision IEEE
# operation in the order written: no contraction into fused multiply-add, no
# value-changing optimisations, in every build type.
target_compile_options(physics_options INTERFACE -ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  # x87 registers would hold intermediates in wider precision.
  target_compile_options(physics_options INTERFACE -msse2 -mfpmath=sse)
endif()

# The code meets this bar; keep it there.
target_compile_options(physics_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wdouble-promotion -Werror)

# Warnings that files under rework still give, listed here rather than fixed
# there: shown, not yet errors. Each entry goes when its file is clean.
#   physics_pending_warnings(<source directory> <file> <warning>...)
function(physics_pending_warnings dir file)
  list(TRANSFORM ARGN PREPEND -Wno-error=)
  set_property(SOURCE ${dir}/${file} DIRECTORY ${dir} APPEND PROPERTY COMPILE_OPTIONS ${ARGN})
endfunction()
