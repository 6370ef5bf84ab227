// PNG through the Windows Imaging Component, which every Windows (and Wine) has: no library
// beside the system's. The picture is encoded into a stream in memory.
#include "screenshot/png_encode.h"
#include "screenshot/png_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

namespace {

// Skips null and clears the pointer, so encodeInto can release its four objects in one place,
// whichever step failed and left the later ones null.
template <typename T> void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// The encoder takes rows from the top, blue first; OpenGL gave them from the bottom, red first.
HRESULT writeRows(IWICBitmapFrameEncode* frame, int width, int height, const unsigned char* rgb) {
    UINT stride = (UINT)width * 3;
    unsigned char* row = (unsigned char*)malloc(stride);
    if (row == nullptr) {
        return E_OUTOFMEMORY;
    }
    HRESULT result = S_OK;
    // With 480 rows, row 479 is the top of the picture and goes first; the first failed write ends
    // the loop.
    for (int y = height - 1; y >= 0 && SUCCEEDED(result); y--) {
        // Widened before the product, so that a large picture's offset does not wrap at 32 bits.
        const unsigned char* from = rgb + (size_t)y * stride;
        for (UINT x = 0; x < stride; x += 3) {
            row[x] = from[x + 2];
            row[x + 1] = from[x + 1];
            row[x + 2] = from[x];
        }
        result = frame->WritePixels(1, stride, stride, row);
    }
    free(row);
    return result;
}

// Each step runs only while result holds success, so the first failure skips the rest and is what
// the caller gets. The order is the one WIC demands: the encoder gets its stream before it makes a
// frame, and the frame its size and format before its rows.
HRESULT encodeInto(IStream* stream, int width, int height, const unsigned char* rgb) {
    IWICImagingFactory* factory = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    IPropertyBag2* properties = nullptr;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      (void**)&factory);
    if (SUCCEEDED(result)) {
        result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    }
    if (SUCCEEDED(result)) {
        result = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    }
    if (SUCCEEDED(result)) {
        result = encoder->CreateNewFrame(&frame, &properties);
    }
    if (SUCCEEDED(result)) {
        result = frame->Initialize(properties);
    }
    if (SUCCEEDED(result)) {
        result = frame->SetSize((UINT)width, (UINT)height);
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(result)) {
        // SetPixelFormat writes back the format the encoder will take, which may differ from the
        // one asked for; writeRows packs only this one.
        result = frame->SetPixelFormat(&format);
    }
    if (SUCCEEDED(result) && !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT; // the encoder offered another layout
    }
    if (SUCCEEDED(result)) {
        result = writeRows(frame, width, height, rgb);
    }
    if (SUCCEEDED(result)) {
        result = frame->Commit();
    }
    if (SUCCEEDED(result)) {
        // The frame must be committed before the encoder, whose commit finishes the file in the
        // stream.
        result = encoder->Commit();
    }
    release(properties);
    release(frame);
    release(encoder);
    release(factory);
    return result;
}

// The stream's bytes, copied out for the caller.
HRESULT copyOut(IStream* stream, unsigned char** png, size_t* size) {
    STATSTG stat;
    // The length comes from the stream, since the memory block behind it can be larger than what
    // was written.
    HRESULT result = stream->Stat(&stat, STATFLAG_NONAME);
    HGLOBAL global = nullptr;
    if (SUCCEEDED(result)) {
        result = GetHGlobalFromStream(stream, &global);
    }
    if (FAILED(result)) {
        return result;
    }
    size_t bytes = (size_t)stat.cbSize.QuadPart;
    // malloc(0) may return null, which would pass for a lack of memory.
    unsigned char* memory = (unsigned char*)malloc(bytes > 0 ? bytes : 1);
    const void* data = GlobalLock(global);
    if (memory == nullptr || data == nullptr) {
        free(memory);
        if (data != nullptr) {
            GlobalUnlock(global);
        }
        return E_OUTOFMEMORY;
    }
    memcpy(memory, data, bytes);
    GlobalUnlock(global);
    *png = memory;
    *size = bytes;
    return S_OK;
}

} // namespace

bool pngSupported() { return true; }

bool encodePng(int width, int height, const unsigned char* rgb, unsigned char** png, size_t* size, char* error,
               size_t errorSize) {
    // COM may already be running on this thread in another mode; the factory works in either.
    HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IStream* stream = nullptr;
    // TRUE makes the stream free its memory on its last release, so copyOut has to run before
    // release(stream).
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(result)) {
        result = encodeInto(stream, width, height, rgb);
    }
    if (SUCCEEDED(result)) {
        result = copyOut(stream, png, size);
    }
    release(stream);
    // Only a successful CoInitializeEx, S_FALSE included, is to be balanced, and only once the
    // stream is gone; RPC_E_CHANGED_MODE is a failure and added nothing to undo.
    if (SUCCEEDED(started)) {
        CoUninitialize();
    }
    if (FAILED(result)) {
        snprintf(error, errorSize, "the Windows Imaging Component could not encode the picture (HRESULT 0x%08lx)",
                 (unsigned long)result);
        return false;
    }
    return true;
}
