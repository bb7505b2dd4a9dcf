#pragma once

#include "collage/collage_document.h"
#include "session/application.h"

namespace tavro {

// The program: the application's state with every window made by the form factory, its
// events connected to the commands of the features, and the links between features set.
// The desktop program, the driver and the tests run one of these.
class Program : public Application
{
public:
    explicit Program(Services& services);

    CollageDocument& collage() { return collage_; }

protected:
    std::unique_ptr<Form> createWindow(int number) override;

private:
    CollageDocument collage_{*this};
};

} // namespace tavro
