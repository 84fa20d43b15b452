#pragma once

namespace rank {

// What TimerManager drives: one call per cycle with the milliseconds elapsed since the previous one.
class IBaseTime {
public:
    virtual ~IBaseTime() = default;
    virtual void run(int accruedTime) = 0;
    virtual int delay() const = 0;
    virtual void dispose() = 0;
};

}  // namespace rank
