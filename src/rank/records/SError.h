#pragma once
#include <any>
#include <nlohmann/json.hpp>

namespace rank {

// Every failure of a request, whatever its origin (client check, transport, undecodable answer,
// server error), reaches the caller as one of these.
class SError {
public:
    std::any dataEx;       // the caller's datum of the request; empty when none was given
    int type = 0;          // the request's type code
    nlohmann::json error;  // an error code, the failure or raw answer text, or null
    int state = 0;

    SError() = default;
    SError(int failState, int requestType, nlohmann::json what, std::any datum = {})
        : dataEx(std::move(datum)), type(requestType), error(std::move(what)), state(failState) {}

    void fill(const nlohmann::json& answer);  // from a server answer with state 1
};

}  // namespace rank
