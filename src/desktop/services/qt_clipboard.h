#pragma once

#include "platform/services.h"

namespace tavro::desktop {

// The system clipboard.
class QtClipboard : public Clipboard
{
public:
    void clear() override;
    void setPicture(const Picture& picture) override;
    Picture picture() override;
};

} // namespace tavro::desktop
