#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = sg::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "storegame: " << error << "\n" << sg::usageText();
        return 2;
    }
    if (options->help) {
        std::cout << sg::usageText();
        return 0;
    }
    return sg::runApp(*options);
}
