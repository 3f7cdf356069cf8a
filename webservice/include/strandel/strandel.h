#ifndef STRANDEL_STRANDEL_H
#define STRANDEL_STRANDEL_H
/* Host interface of the Strandel plug-in (libStrandel.so).

   The host binds the five entry points by name and exchanges JSON texts
   with the plug-in. Every entry point returns a status:
      0  success
     -1  the service name is not known (the result slot is left as it was)
     -2  "setResult" could not copy its input (the result slot is null)
     -5  the service failed; the result slot holds a copy of the error result
         {"warnings":[],"errorCode":-5,"errorMessage":"..."}
   Texts left in a result slot belong to the host until it hands the slot
   back through DoWorkAPI with the service "freeResult".

   Services of DoWorkAPI: "postRequest" (input: {"URL": ..., "requestBody":
   ..., "timeout": milliseconds}; result: the answer's body), "setResult"
   (result: a copy of the input) and "freeResult" (releases the result). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The protocol's callback; DoWorkAPI has the same form. */
typedef int32_t (*WorkCallback)(void* context, int32_t reserved, const char* service,
                                const char* input, char** result);

/* *instance null: creates the plug-in object and stores it there. */
int32_t InitAPI(void** instance, int32_t reserved, void* userData, WorkCallback callback,
                char** result);
/* Deliver the plug-in's description text (through the installed callback). */
int32_t GetInfoAPI(void* object, int32_t reserved, char** result);
int32_t DiscoverAPI(void* object, int32_t reserved, char** result);
/* Runs one service; may be called from several threads at once. */
int32_t DoWorkAPI(void* context, int32_t reserved, const char* service, const char* input,
                  char** result);
/* Destroys the plug-in object and nulls *instance. */
int32_t FinalizeAPI(void** instance, int32_t reserved, char** result);

typedef int32_t (*InitAPIFunction)(void**, int32_t, void*, WorkCallback, char**);
typedef int32_t (*GetInfoAPIFunction)(void*, int32_t, char**);
typedef int32_t (*DiscoverAPIFunction)(void*, int32_t, char**);
typedef int32_t (*DoWorkAPIFunction)(void*, int32_t, const char*, const char*, char**);
typedef int32_t (*FinalizeAPIFunction)(void**, int32_t, char**);

#ifdef __cplusplus
}
#endif

#endif
