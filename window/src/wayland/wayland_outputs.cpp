// The Wayland platform's outputs and scale: which outputs the surface is on, their scales, and the
// drawable's size in device pixels that follows from them. Pointer positions stay in the
// surface's own coordinates, which are window units.
#include "wayland_state.h"

namespace {

const uint32_t kOutputVersion = 2; // the first with the scale

uint32_t lowerVersion(uint32_t offered, uint32_t wanted) { return offered < wanted ? offered : wanted; }

ZyrWaylandOutput* outputOf(wl_output* output) {
    for (ZyrWaylandOutput& known : zyrWayland.outputs) {
        if (known.output == output && output != nullptr) {
            return &known;
        }
    }
    return nullptr;
}

// The highest scale of the outputs the surface is on, so the picture is sharp on the densest; on
// none (not yet shown, or hidden), the scale stays as it was.
int surfaceScale() {
    int scale = 0;
    for (const ZyrWaylandOutput& known : zyrWayland.outputs) {
        if (known.output != nullptr && known.entered && known.scale > scale) {
            scale = known.scale;
        }
    }
    return scale > 0 ? scale : zyrWayland.scale;
}

void rescale() {
    int scale = surfaceScale();
    if (scale != zyrWayland.scale) {
        zyrWayland.scale = scale;
        zyrWaylandDrawableChanged();
    }
}

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {
}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) { rescale(); }

void outputScale(void*, wl_output* output, int32_t factor) {
    ZyrWaylandOutput* known = outputOf(output);
    if (known != nullptr && factor > 0) {
        known->scale = factor;
    }
}

void outputName(void*, wl_output*, const char*) {} // from version 4, not bound
void outputDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    outputName, outputDescription};

void surfaceEntered(void*, wl_surface*, wl_output* output) {
    ZyrWaylandOutput* known = outputOf(output);
    if (known != nullptr) {
        known->entered = true;
        rescale();
    }
}

void surfaceLeft(void*, wl_surface*, wl_output* output) {
    ZyrWaylandOutput* known = outputOf(output);
    if (known != nullptr) {
        known->entered = false;
        rescale();
    }
}

const wl_surface_listener surfaceListener = {surfaceEntered, surfaceLeft};

} // namespace

void zyrWaylandBindOutput(wl_registry* registry, uint32_t name, uint32_t version) {
    for (ZyrWaylandOutput& slot : zyrWayland.outputs) {
        if (slot.output == nullptr) {
            slot = {};
            slot.name = name;
            slot.output = (wl_output*)wl_registry_bind(registry, name, &wl_output_interface,
                                                       lowerVersion(version, kOutputVersion));
            wl_output_add_listener(slot.output, &outputListener, nullptr);
            return;
        }
    }
    // More outputs than slots: the surface's scale comes from the ones known.
}

void zyrWaylandRemoveOutput(uint32_t name) {
    for (ZyrWaylandOutput& known : zyrWayland.outputs) {
        if (known.output != nullptr && known.name == name) {
            wl_output_destroy(known.output);
            known = {};
            rescale();
        }
    }
}

void zyrWaylandFollowSurface() { wl_surface_add_listener(zyrWayland.surface, &surfaceListener, nullptr); }

void zyrWaylandDrawableChanged() {
    if (!zyrWayland.configured) {
        return; // the first configure reports the first size
    }
    int width = zyrWayland.width * zyrWayland.scale;
    int height = zyrWayland.height * zyrWayland.scale;
    if (width == zyrWayland.drawableWidth && height == zyrWayland.drawableHeight) {
        return;
    }
    zyrWayland.drawableWidth = width;
    zyrWayland.drawableHeight = height;
    zyrWayland.resizePending = true;
    zyrInputFramebufferSize(width, height);
}

void zyrWaylandReleaseOutputs() {
    for (ZyrWaylandOutput& known : zyrWayland.outputs) {
        if (known.output != nullptr) {
            wl_output_destroy(known.output);
            known = {};
        }
    }
}
