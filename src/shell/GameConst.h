#pragma once
#include <string>

namespace pugi { class xml_node; }

namespace shell {

// Fixed constants of the app. The two keys are build settings (CMake cache variables), never logged.
class GameConst {
public:
    static inline const std::string PLATFORM = "baidu.280";
    static constexpr int GAME_TYPE = 1;
    static inline bool DEBUG_MODE = false;
    static const std::string& PRIVATE_KET();
    static inline const std::string FILENAME_WORD_EXTENSION = ".word";
    static constexpr int KEY_BACK = 16777238;
    static constexpr int KEY_MENU = 16777234;
    static constexpr int FPS = 24;
    static constexpr int GAME_WIDTH = 1024;
    static constexpr int GAME_HEIGHT = 768;
    static inline const std::string APP_NAME = "Kelvanto";
    static constexpr int RANK_GAME_ID = 50000;
    static const std::string& TAVREL_KEY();

    // DIR_ROOT is a property: setting it recomputes DIR_DATA and DIR_QUE.
    static const std::string& DIR_ROOT() { return root_; }
    static void setDIR_ROOT(const std::string& dir);
    static const std::string& DIR_DATA() { return data_; }
    static const std::string& DIR_QUE() { return que_; }

    // The configuration document: debug mode is on when the first `debugMode` element's `value` is
    // a non-zero integer; anything else leaves it off.
    static void readConfig(const pugi::xml_node& root);

    static void resetDefaults();  // a fresh start (tests start the app many times per process)

private:
    static inline std::string root_ = "lib1/", data_ = "lib1/data/", que_ = "lib1/que/";
};

}  // namespace shell
