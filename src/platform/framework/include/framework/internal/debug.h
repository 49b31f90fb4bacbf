// What tests may ask of the framework beyond its public surface: the sizes
// of its handle maps, for leak checks, and a way to free the temporary
// objects at a point of the test's choosing.
#pragma once

#include <cstddef>

namespace dw::afx {

struct HandleMapCounts {
    size_t windows; // attached (permanent) CWnd objects
    size_t dcs;     // attached CDC objects
    size_t gdi_objects;
    size_t menus;
    size_t temporary_windows; // temporary objects not yet freed
    size_t temporary_dcs;
    size_t temporary_gdi_objects;
    size_t temporary_menus;
};

HandleMapCounts handle_map_counts();
// Frees every temporary object, as the framework does when its outermost
// loop goes idle.
void free_temporary_maps();

} // namespace dw::afx
