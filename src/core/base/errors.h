#pragma once

#include <QString>

#include <stdexcept>

namespace tavro {

// A failing platform step: an element that does not exist, a font that is not
// installed, a text that is not a number. Handlers either skip such a step and go on
// (`skipOnFailure`) or end the command with their own message.
class PlatformError : public std::runtime_error
{
public:
    explicit PlatformError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Runs one step of a handler whose failing steps are skipped one by one.
template <class Step> bool skipOnFailure(Step&& step)
{
    try {
        step();
        return true;
    } catch (const PlatformError&) {
        return false;
    }
}

} // namespace tavro
