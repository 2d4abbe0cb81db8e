// Stand-ins until the race events are built: the start and end of their 3D
// framework. The race task replaces this file.
#pragma once

int InitD3DRM();
int ShutdownD3DRM();
