// The shared precompiled header is built with this otherwise empty source (see BuildSpeed.cmake).
