#include <iostream>

#include "ads/AdsSettings.h"
#include "app/App.h"
#include "platform/net/HttpGet.h"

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
    // The HTTP library is started here, on the main thread, before anything can fetch, and shut
    // down here, after runApp has stopped and joined every fetch. Only a configuration address
    // makes a fetch: without one it is never loaded.
    sg::HttpLibrary http(!options->remoteConfig.empty() ||
                         *sg::ads_settings::kRemoteConfigUrl != '\0');
    return sg::runApp(*options);
}
