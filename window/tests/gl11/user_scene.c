/* A program of a library user's kind on zyr and OpenGL 1.1, the same source for X11 and the
 * browser: a lit, checkered floor made once into a display list, three textured boxes drawn from
 * vertex arrays, and a flat overlay under glOrtho (a translucent panel, bars, a framed graph).
 * Every frame is the same; the program ends after its third. Given a file name, it reads its
 * last frame back before the swap and writes it there as a PPM image, top row first. */
#include <stdio.h>
#include <stdlib.h>

#include <GL/gl.h>
#include <zyr.h>

/* kFrames is the update on which the program reads back and exits, kChecker the texture's side in
   texels, and kFloorTiles the floor's side in tiles of one unit. */
enum { kFrames = 3, kChecker = 8, kFloorTiles = 12 };

/* Points into argv, or is NULL when no file name was given; onUpdate then skips the read-back. */
static const char* framePath;
/* The view size holds 640 x 480 until onResize replaces it. Once set, failed stays set, and main
   returns it as the exit status. */
static int frames, viewWidth = 640, viewHeight = 480, failed;
static GLuint floorList, checker;

/* A unit box: four corners a face, each with the face's normal and its own texture coordinate. */
static const GLfloat boxCorners[24][3] = {
    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},   {0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},  /* front */
    {0.5f, -0.5f, -0.5f},  {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},  /* back */
    {0.5f, -0.5f, 0.5f},   {0.5f, -0.5f, -0.5f},  {0.5f, 0.5f, -0.5f},  {0.5f, 0.5f, 0.5f},   /* right */
    {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f}, /* left */
    {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f},    {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, -0.5f}, /* top */
    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, -0.5f, 0.5f}, /* bottom */
};
/* This and the next two arrays are filled once by makeBox. Entry n of normals and texture
   coordinates belongs to corner n of boxCorners, so the face order must stay the same in all of
   them. */
static GLfloat boxNormals[24][3];
static GLfloat boxTexCoords[24][2];
/* Six faces of two triangles make 36 indices; the highest is 23, so a byte each is enough. */
static GLubyte boxIndices[36];

static void makeBox(void) {
    static const GLfloat faceNormals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    /* Coordinates run up to 2, past the texture's edge, so they count on the GL_REPEAT wrap set in
       makeChecker. */
    static const GLfloat corner[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}}; /* the checker twice a face */
    /* Cuts a face into two triangles along its 0-2 diagonal, both wound like the face, which the
       culling in drawScene relies on. Face 2 gives 8, 9, 10 and 8, 10, 11. */
    static const GLubyte split[6] = {0, 1, 2, 0, 2, 3};
    int face, i;
    for (face = 0; face < 6; face++) {
        for (i = 0; i < 4; i++) {
            boxNormals[face * 4 + i][0] = faceNormals[face][0];
            boxNormals[face * 4 + i][1] = faceNormals[face][1];
            boxNormals[face * 4 + i][2] = faceNormals[face][2];
            boxTexCoords[face * 4 + i][0] = corner[i][0];
            boxTexCoords[face * 4 + i][1] = corner[i][1];
        }
        for (i = 0; i < 6; i++) {
            boxIndices[face * 6 + i] = (GLubyte)(face * 4 + split[i]);
        }
    }
}

/* An 8 x 8 checker of light and mid grey, each square 2 x 2 texels. */
static void makeChecker(void) {
    GLubyte texels[kChecker * kChecker * 3];
    int x, y, c;
    for (y = 0; y < kChecker; y++) {
        for (x = 0; x < kChecker; x++) {
            /* Halving in whole numbers pairs up the texels: at (2, 0) the sum is 1 and the level
               255, at (2, 2) it is 2 and the level 140. */
            GLubyte level = ((x / 2 + y / 2) % 2) ? 255 : 140;
            for (c = 0; c < 3; c++) {
                texels[(y * kChecker + x) * 3 + c] = level;
            }
        }
    }
    glGenTextures(1, &checker);
    glBindTexture(GL_TEXTURE_2D, checker);
    /* The rows in texels have no padding. At 8 x 3 = 24 bytes they would also suit the default
       alignment of 4, but other sizes of kChecker might not. */
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    /* The default minifying filter wants mipmaps. Only level 0 is uploaded, so without this the
       texture would be incomplete and the boxes would show none. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kChecker, kChecker, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    /* Multiplies each texel with the lit colour, so a box's own glColor3f tints the grey checker. */
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

/* The floor's tiles in two colours through glColorMaterial, each tile split in four so that the
 * positional light's fall-off shows across it. */
static void makeFloor(void) {
    const float half = kFloorTiles / 2.0f;
    int x, z, i, j;
    floorList = glGenLists(1);
    /* Only records: nothing is drawn until drawScene calls the list. The colours and corners are
       stored as they are now, so later changes need a new list. */
    glNewList(floorList, GL_COMPILE);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (x = 0; x < kFloorTiles; x++) {
        for (z = 0; z < kFloorTiles; z++) {
            if ((x + z) % 2) {
                glColor3f(0.85f, 0.8f, 0.7f);
            } else {
                glColor3ub(60, 70, 110);
            }
            for (i = 0; i < 2; i++) {
                for (j = 0; j < 2; j++) {
                    /* Half the floor's width is taken off to centre it on the origin: the tiles
                       span -6 to 6, and tile 0 with i = 1 starts at -5.5. */
                    float x0 = x - half + i * 0.5f, z0 = z - half + j * 0.5f;
                    /* Counter-clockwise seen from above, so the floor survives the back-face
                       culling that is on when the list is called. */
                    glVertex3f(x0, 0.0f, z0);
                    glVertex3f(x0, 0.0f, z0 + 0.5f);
                    glVertex3f(x0 + 0.5f, 0.0f, z0 + 0.5f);
                    glVertex3f(x0 + 0.5f, 0.0f, z0);
                }
            }
        }
    }
    glEnd();
    glEndList();
}

static void onInit(void) {
    static const GLfloat ambient[4] = {0.25f, 0.25f, 0.3f, 1.0f};
    static const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat specular[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    makeBox();
    makeChecker();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 24.0f);
    /* Chosen before the enable below, because enabling copies the current colour into the tracked
       material at once. From then on glColor sets ambient and diffuse, while specular stays as set
       above. */
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    /* glScalef in drawScene also changes the normals' length: a box of size 2 would get normals of
       length 0.5 and wrong lighting. This brings them back to length 1. */
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    makeFloor();
}

/* Only stores the size; the next onUpdate uses it for the viewport, both projections and the
   read-back. */
static void onResize(int width, int height) {
    viewWidth = width;
    viewHeight = height;
}

static void drawScene(void) {
    static const GLfloat lightPlace[4] = {2.0f, 6.0f, 4.0f, 1.0f};
    static const float boxes[3][7] = {
        /* x, z, turn, size, red, green, blue */
        {-2.5f, -1.0f, 20.0f, 1.6f, 1.0f, 0.45f, 0.35f},
        {1.2f, 1.4f, -35.0f, 1.2f, 0.4f, 0.9f, 0.45f},
        {2.8f, -2.6f, 60.0f, 2.0f, 0.45f, 0.55f, 1.0f},
    };
    int i;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    /* Widens the view with the window so that boxes keep their shape: 640 x 480 gives about 1.07
       to each side against 0.8 up and down. Starting with 0.8 keeps the division in floating
       point. */
    glFrustum(-0.8 * viewWidth / viewHeight, 0.8 * viewWidth / viewHeight, -0.8, 0.8, 2.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, -1.2f, -9.0f);
    glRotatef(28.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-25.0f, 0.0f, 1.0f, 0.0f);
    /* OpenGL transforms the position by the modelview matrix of this moment, so it comes after the
       camera's moves and before any box's; the light then stands still in the scene. */
    glLightfv(GL_LIGHT0, GL_POSITION, lightPlace);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCallList(floorList);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, checker);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    /* Set anew each frame, since drawOverlay points the vertex array at its graph. OpenGL reads
       these arrays only when drawing, so they must outlive the call. */
    glVertexPointer(3, GL_FLOAT, 0, boxCorners);
    glNormalPointer(GL_FLOAT, 0, boxNormals);
    glTexCoordPointer(2, GL_FLOAT, 0, boxTexCoords);
    for (i = 0; i < 3; i++) {
        glPushMatrix();
        /* The calls apply to a corner in reverse: scale, turn, then move. Raising by half the size
           rests the box on the floor, so a size of 1.6 puts its centre at 0.8. */
        glTranslatef(boxes[i][0], boxes[i][3] / 2.0f, boxes[i][1]);
        glRotatef(boxes[i][2], 0.0f, 1.0f, 0.0f);
        glScalef(boxes[i][3], boxes[i][3], boxes[i][3]);
        glColor3f(boxes[i][4], boxes[i][5], boxes[i][6]);
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, boxIndices);
        glPopMatrix();
    }
    /* The vertex array stays enabled for drawOverlay, which sets its own pointer and disables it
       at the end. */
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    /* Without depth testing the overlay covers the scene by drawing order alone, and without
       lighting its colours appear as given. */
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

/* In window pixels, the origin bottom left; lines on pixel centres. */
static void drawOverlay(void) {
    static GLfloat graph[16][2];
    static GLubyte graphColours[16][3];
    int i;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, viewWidth, 0.0, viewHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glRecti(16, viewHeight - 112, 216, viewHeight - 16);
    glDisable(GL_BLEND);

    glBegin(GL_QUADS);
    for (i = 0; i < 5; i++) {
        /* Bars start 36 pixels apart, 24 wide, on a common foot: the first is 4 pixels high, the
           last 100 - 48 = 52. */
        int left = 28 + i * 36, top = viewHeight - 96 + 12 * i;
        glColor3f(0.2f * (float)(i + 1), 0.9f - 0.15f * (float)i, 0.3f);
        glVertex2i(left, viewHeight - 100);
        glVertex2i(left + 24, viewHeight - 100);
        glVertex2i(left + 24, top);
        glVertex2i(left, top);
    }
    glEnd();

    glColor3f(1.0f, 0.85f, 0.2f);
    glBegin(GL_LINE_LOOP);
    /* The panel fills pixel columns 16 to 215, so the frame at 16.5 and 215.5 runs along its
       outermost pixels. */
    glVertex2f(16.5f, viewHeight - 111.5f);
    glVertex2f(215.5f, viewHeight - 111.5f);
    glVertex2f(215.5f, viewHeight - 16.5f);
    glVertex2f(16.5f, viewHeight - 16.5f);
    glEnd();

    /* A graph from arrays with a colour each, along the window's foot. */
    for (i = 0; i < 16; i++) {
        graph[i][0] = 24.5f + 16.0f * (float)i;
        /* The remainder makes a zigzag of five heights: i = 1 gives 2 and 40.5, i = 3 gives 1 and
           32.5. */
        graph[i][1] = 24.5f + (float)((i * 7) % 5) * 8.0f;
        /* Red falls from 255 to 75 and green rises from 40 to 220 over the 16 points, so neither
           leaves a byte's range. */
        graphColours[i][0] = (GLubyte)(255 - 12 * i);
        graphColours[i][1] = (GLubyte)(40 + 12 * i);
        graphColours[i][2] = 255;
    }
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, graph);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, graphColours);
    glDrawArrays(GL_LINE_STRIP, 0, 16);
    /* Drawing with a colour array leaves the current colour undefined; whatever is drawn next must
       set its own, as the floor's list does. */
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

static void writeFrame(void) {
    unsigned char* rgb = malloc((size_t)viewWidth * viewHeight * 3);
    FILE* file = fopen(framePath, "wb");
    int y, ok = rgb != NULL && file != NULL;
    if (ok) {
        /* Packs rows without padding, as both the buffer's size and the offsets below assume; by
           default a 641 pixel row of 1923 bytes would take 1924. */
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        ok = fprintf(file, "P6\n%d %d\n255\n", viewWidth, viewHeight) > 0;
        /* OpenGL returns the bottom row first, so the rows are written from the last to the first.
           A failed write ends the loop. */
        for (y = viewHeight - 1; ok && y >= 0; y--) {
            ok = fwrite(rgb + (size_t)y * viewWidth * 3, 3, (size_t)viewWidth, file) == (size_t)viewWidth;
        }
    }
    /* Closing flushes what is still buffered, so a full disk may show only here. The file is
       closed even when the buffer could not be had. */
    if (file != NULL && fclose(file) != 0) {
        ok = 0;
    }
    free(rgb);
    if (!ok) {
        fprintf(stderr, "user_scene: cannot write %s\n", framePath);
        failed = 1;
    }
}

static void onUpdate(void) {
    GLenum error;
    glViewport(0, 0, viewWidth, viewHeight);
    glClearColor(0.55f, 0.7f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene();
    drawOverlay();
    /* Each call returns and clears one recorded error, so it is repeated until none is left. */
    while ((error = glGetError()) != GL_NO_ERROR) {
        fprintf(stderr, "user_scene: OpenGL error 0x%04x\n", error);
        failed = 1;
    }
    /* The read-back has to happen inside this update, while the back buffer still holds the frame
       just drawn. */
    if (++frames == kFrames) {
        if (framePath != NULL) {
            writeFrame();
        }
        zyrExit(0);
    }
}

static void onKey(int code, int event) {
    if (code == ZYR_KEY_ESCAPE && event == ZYR_EVENT_DOWN) {
        zyrExit(0);
    }
}

int main(int argc, char** argv) {
    int status;
    framePath = argc > 1 ? argv[1] : NULL;
    zyrSetInitFunc(onInit);
    zyrSetResizeFunc(onResize);
    zyrSetUpdateFunc(onUpdate);
    zyrSetKeyboardFunc(onKey);
    zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitle(u"zyr user scene");
    status = zyrMainLoop();
    /* A status from the loop itself wins; otherwise an OpenGL or file error turns the result into
       1. */
    return status != 0 ? status : failed;
}
