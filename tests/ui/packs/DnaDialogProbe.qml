import VynLauncher

// The dialog as a self-check makes it: from the module, without the store's loader.
DnaDialog {}
