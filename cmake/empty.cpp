// Stands in for the sources of a library whose modules are not written yet.
