# Read by CTest in a cross build's folder: the tests are the suite's.
subdirs(suite)
