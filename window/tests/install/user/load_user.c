/* Loads a shared object holding the zyr program and a static zyr, and runs it: the program itself
 * links nothing of zyr or GLFW. */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv) {
    void* module;
    int (*run)(void);
    if (argc != 2) {
        fprintf(stderr, "usage: load_user SHARED_OBJECT\n");
        return 2;
    }
    module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    /* POSIX guarantees that a function's address survives the trip through void*. */
    *(void**)&run = dlsym(module, "zyr_user_main");
    if (run == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    return run();
}
