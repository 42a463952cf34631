#pragma once

// The documents of the switched-on optional modules, fetched whenever the app loads a shop's
// settings (at every start and activation, and when a sub-site is chosen). Each document's
// store sends its own request and keeps its reply; results and failures never reach the caller.
class ModuleDocuments final
{
public:
    ModuleDocuments() = delete;

    // Starts the fetches, each only while its module is on.
    static void update();
};
