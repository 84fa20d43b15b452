#pragma once
#include <any>
#include <nlohmann/json.hpp>
#include <string>

namespace rank {

// An answer record. fill() copies an answer object member by member into the fields of the same
// name, converted to the field's type; members without a field are ignored.
class SMsg {
public:
    virtual ~SMsg() = default;

    int state = 0;
    int type = 0;
    std::any dataEx;  // the caller's datum of the request; empty when none was given

    void fill(const nlohmann::json& answer);

protected:
    // Takes one member; returns false when the record has no such field.
    virtual bool assign(const std::string& name, const nlohmann::json& value);
};

}  // namespace rank
