// One gear as OpenGL 1.1 immediate-mode primitives, to be compiled into a display list.
#ifndef VELMO_GEAR_H
#define VELMO_GEAR_H

struct GearParams {
    float inner;      // radius of the hole
    float outer;      // radius at the middle of the tooth height
    float width;      // thickness along z, centred on z = 0
    int teeth;        // at least 1
    float toothDepth; // radial height of a tooth
};

// Emits the faces, teeth, outer walls and hole of one gear centred on the origin in the xy plane.
// Sets no material; leaves the shade model smooth.
void buildGear(const GearParams& gear);

#endif
