# kv_add_game(WORD ID [LIBS lib...])
#   One mini-game: the library kv_game_WORD from every .cpp under src/games/WORD/, whose root class
#   Zav_WORD (namespace WORD, header games/WORD/Zav_WORD.h) the app registers with the launcher
#   under the launcher's game id ID. kv_write_game_registry() writes the registry source from the
#   games added so far.
function(kv_add_game word id)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/games/${word})
  if(NOT EXISTS ${dir}/Zav_${word}.h)
    message(FATAL_ERROR "kv_add_game(${word}): ${dir}/Zav_${word}.h does not exist")
  endif()
  file(GLOB_RECURSE src CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(kv_game_${word} STATIC ${src})
  target_include_directories(kv_game_${word} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kv_game_${word} PUBLIC kv_gamebase ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KV_GAMES "${word}:${id}")
endfunction()

# Writes OUT, the GameRegistry source: one entry per game added with kv_add_game.
function(kv_write_game_registry out)
  get_property(games GLOBAL PROPERTY KV_GAMES)
  set(includes "")
  set(entries "")
  foreach(g ${games})
    string(REPLACE ":" ";" parts ${g})
    list(GET parts 0 word)
    list(GET parts 1 id)
    string(APPEND includes "#include \"games/${word}/Zav_${word}.h\"\n")
    string(APPEND entries "        {${id}, \"Zav_${word}\", [] { return std::make_shared<${word}::Zav_${word}>(); }},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT [=[
// Written by the build (cmake/KvGames.cmake) from the kv_add_game lines of src/games/CMakeLists.txt.
#include "app/GameRegistry.h"

#include <memory>

#include "shell/manager/LoadGameManager.h"
@includes@
const std::vector<GameRegistry::Entry>& GameRegistry::builtGames() {
    static const std::vector<Entry> games{
@entries@    };
    return games;
}

void GameRegistry::registerBuiltGames() {
    for (const auto& g : builtGames()) shell::LoadGameManager::registerGame(g.cls, g.make);
}
]=] @ONLY)
endfunction()

# The list of words added, for callers that link every game.
function(kv_game_libraries out)
  get_property(games GLOBAL PROPERTY KV_GAMES)
  set(libs "")
  foreach(g ${games})
    string(REPLACE ":" ";" parts ${g})
    list(GET parts 0 word)
    list(APPEND libs kv_game_${word})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# kv_add_game_tests(WORD TARGET source... [LIBS lib...])
#   A test program of one game on tests/support/GameFixture.h: linked with the game, its art taken
#   from assets/art, screenshots written under the build's shots/ folder, run headless.
function(kv_add_game_tests word target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE kv_game_${word} GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE KV_ART_DIR="${CMAKE_SOURCE_DIR}/assets/art"
    KV_SHOTS_DIR="${CMAKE_BINARY_DIR}/shots" KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
