// The Wayland platform's outputs and scale: which outputs the surface is on and their scales, from
// which the window takes the drawable's size in device pixels. Pointer positions stay in the
// surface's own coordinates, which are window units.
#include "wayland_state.h"

namespace {

ZyrWaylandOutputs outputs;

const uint32_t kOutputVersion = 2; // the first with the scale

ZyrWaylandOutput* outputOf(ZyrWaylandOutputs* in, wl_output* output) {
    for (ZyrWaylandOutput& known : in->outputs) {
        if (known.output == output && output != nullptr) {
            return &known;
        }
    }
    return nullptr;
}

// The highest scale of the outputs the surface is on, so the picture is sharp on the densest.
// Before the surface has been on any, the highest of those announced: with one output, or where
// all share a scale, that is the one the surface will be on. On none later (hidden), the scale
// stays as it was.
int surfaceScale(const ZyrWaylandOutputs* of) {
    int scale = 0;
    for (const ZyrWaylandOutput& known : of->outputs) {
        if (known.output != nullptr && (known.entered || !of->enteredOnce) && known.scale > scale) {
            scale = known.scale;
        }
    }
    return scale > 0 ? scale : of->scale;
}

void rescale(ZyrWaylandOutputs* of) {
    int scale = surfaceScale(of);
    if (scale != of->scale) {
        of->scale = scale;
        zyrWaylandDrawableChanged();
    }
}

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {
}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) { rescale(&outputs); }

void outputScale(void* data, wl_output*, int32_t factor) {
    ZyrWaylandOutput* known = (ZyrWaylandOutput*)data;
    if (factor > 0) {
        known->scale = factor;
    }
}

void outputName(void*, wl_output*, const char*) {} // from version 4, not bound
void outputDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    outputName, outputDescription};

void surfaceEntered(void* data, wl_surface*, wl_output* output) {
    ZyrWaylandOutputs* of = (ZyrWaylandOutputs*)data;
    ZyrWaylandOutput* known = outputOf(of, output);
    if (known != nullptr) {
        known->entered = true;
        of->enteredOnce = true;
        rescale(of);
    }
}

void surfaceLeft(void* data, wl_surface*, wl_output* output) {
    ZyrWaylandOutputs* of = (ZyrWaylandOutputs*)data;
    ZyrWaylandOutput* known = outputOf(of, output);
    if (known != nullptr) {
        known->entered = false;
        rescale(of);
    }
}

const wl_surface_listener surfaceListener = {surfaceEntered, surfaceLeft};

} // namespace

void zyrWaylandBindOutput(wl_registry* registry, uint32_t name, uint32_t version) {
    for (ZyrWaylandOutput& slot : outputs.outputs) {
        if (slot.output == nullptr) {
            slot = {};
            slot.name = name;
            slot.output = (wl_output*)wl_registry_bind(registry, name, &wl_output_interface,
                                                       zyrWaylandLowerVersion(version, kOutputVersion));
            // The slot stays where it is while the output is bound, so its events go to it.
            wl_output_add_listener(slot.output, &outputListener, &slot);
            return;
        }
    }
    // More outputs than slots: the surface's scale comes from the ones known.
}

void zyrWaylandRemoveOutput(uint32_t name) {
    for (ZyrWaylandOutput& known : outputs.outputs) {
        if (known.output != nullptr && known.name == name) {
            wl_output_destroy(known.output);
            known = {};
            rescale(&outputs);
        }
    }
}

void zyrWaylandFollowSurface(wl_surface* surface) { wl_surface_add_listener(surface, &surfaceListener, &outputs); }

int zyrWaylandOutputScale() { return outputs.scale; }

void zyrWaylandReleaseOutputs() {
    for (ZyrWaylandOutput& known : outputs.outputs) {
        if (known.output != nullptr) {
            wl_output_destroy(known.output);
        }
    }
    outputs = {};
}
