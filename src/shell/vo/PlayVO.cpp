/*
 * Reads one play element into a PlayVO; with pugixml a missing attribute gives 0 or an empty
 * string, not an error.
 */
#include "shell/vo/PlayVO.h"

#include <pugixml.hpp>

namespace shell {

PlayVO PlayVO::parse(const pugi::xml_node& play) {
    PlayVO p;
    p.type = play.attribute("gameType").as_int();
    p.id = play.attribute("gameID").as_int();
    p.name = play.attribute("gameName").as_string();
    p.subject = play.attribute("subject").as_int(0);
    p.url = play.attribute("gameUrl").as_string();
    return p;
}

}  // namespace shell
