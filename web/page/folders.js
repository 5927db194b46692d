'use strict';

// A folder chosen or dropped is its .obj modules, in its subfolders too,
// each under its path inside the folder, with / between the parts; its
// other files are left out, and counted. A subfolder the browser will not
// read is a file the command cannot open, as for the command itself.

const isModule = (name) => /\.obj$/i.test(name);
const byPath = (a, b) => {
  if (a.path === b.path)
    return 0;
  return a.path < b.path ? -1 : 1;
};

// What a folder holds, as the page runs it: the modules in the order of
// their paths, and how many other files it left out.
function chosenTree(found) {
  const modules = found.filter((one) => one.directory || isModule(one.path)).sort(byPath);
  return { modules, others: found.length - modules.length };
}

// The path of NAME in the folder at PATH, where '' is the top.
const inside = (path, name) => (path === '' ? name : `${path}/${name}`);

// The files under ENTRY, an entry of a drop at PATH, into FOUND; only a
// module's file is taken.
async function entryFiles(entry, path, found) {
  if (entry.isFile) {
    if (!isModule(entry.name)) {
      found.push({ path });
      return;
    }
    const file = await new Promise((resolve, reject) => { entry.file(resolve, reject); });
    found.push({
      name: file.name, path, file, size: file.size,
    });
    return;
  }
  const reader = entry.createReader();
  try {
    for (;;) {
      const batch = await new Promise((resolve, reject) => { reader.readEntries(resolve, reject); });
      if (batch.length === 0)
        return;
      for (const child of batch)
        await entryFiles(child, inside(path, child.name), found);
    }
  } catch (error) {
    console.error('reading the folder', path, error);
    found.push({ name: entry.name, path: path || entry.name, directory: true });
  }
}

// Whether the browser reads the entries of ENTRY, a dropped folder.
async function entriesRead(entry) {
  try {
    await new Promise((resolve, reject) => { entry.createReader().readEntries(resolve, reject); });
    return true;
  } catch (error) {
    return false;
  }
}

// The file handles under HANDLE, a folder's at PATH, into FOUND.
async function handleFiles(handle, path, found) {
  try {
    for await (const child of handle.values()) {
      if (child.kind === 'directory')
        await handleFiles(child, inside(path, child.name), found);
      else
        found.push({ name: child.name, path: inside(path, child.name), handle: child });
    }
  } catch (error) {
    console.error('reading the folder', path, error);
    found.push({ name: handle.name, path: path || handle.name, directory: true });
  }
}

// TREE, its modules read through their handles as copies.
async function asCopies(tree) {
  tree.modules = await Promise.all(tree.modules.map(async (one) => {
    if (one.directory || !one.handle)
      return one;
    try {
      const file = await one.handle.getFile();
      return {
        name: one.name, path: one.path, file, size: file.size,
      };
    } catch (error) {
      console.error('reading', one.path, error);
      return { name: one.name, path: one.path, directory: true };
    }
  }));
  return tree;
}

// The modules of a folder chosen through the browser's folder picker, read
// as copies.
async function pickedFolder(handle) {
  const found = [];
  await handleFiles(handle, '', found);
  return asCopies(chosenTree(found));
}

// The modules of a folder chosen by the file input, whose paths start
// with the folder's own name. A browser that cannot choose folders (Safari
// on an iPhone) gives the files chosen there with no path: each is under
// its name.
function inputFolder(files) {
  return chosenTree([...files].map((file) => ({
    name: file.name,
    path: file.webkitRelativePath === '' ? file.name : file.webkitRelativePath.split('/').slice(1).join('/'),
    file,
    size: file.size,
  })));
}
