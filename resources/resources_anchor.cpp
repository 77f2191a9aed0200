// Keeps the resource object library non-empty while resources are being added.
namespace vx { int resourcesAnchor = 0; }
