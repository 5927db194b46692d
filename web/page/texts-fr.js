'use strict';

// The page's own texts in French, by the keys of the English table.
texts.fr = {
  verdictRenamed: 'Renommé\u00a0: le champ d\u2019indicateur vaut désormais PS2FLBF.',
  verdictRenamedInPlace: 'Renommé sur place (le navigateur a remplacé le fichier par une copie renommée)\u00a0: le '
    + 'champ d\u2019indicateur vaut désormais PS2FLBF. Une modification faite au fichier par un autre programme '
    + 'pendant la mise en place de la copie serait perdue\u00a0; si d\u2019autres programmes peuvent y écrire, '
    + 'utilisez la commande objtweak, qui verrouille le fichier.',
  verdictRenamedBefore: 'Déjà renommé\u00a0: le champ d\u2019indicateur vaut déjà PS2FLBF, rien n\u2019a donc été '
    + 'modifié.',
  verdictDataError: 'Non renommé\u00a0: le champ d\u2019indicateur ne vaut ni PS2FLAG ni PS2FLBF. Rien n\u2019a été '
    + 'modifié.',
  verdictShortFile: 'Non renommé\u00a0: le fichier se termine avant la fin du champ d\u2019indicateur. Rien n\u2019a '
    + 'été modifié.',
  verdictChanged: 'Non renommé\u00a0: le navigateur n\u2019a pas pu lire le fichier, modifié ou supprimé depuis son '
    + 'choix. Rien n\u2019a été modifié. Choisissez-le à nouveau.',
  verdictCannotOpen: 'Non renommé\u00a0: le fichier n\u2019a pas pu être ouvert. Rien n\u2019a été modifié.',
  verdictNotAllowed: 'Non renommé\u00a0: la page n\u2019a pas été autorisée à écrire dans le fichier. Rien n\u2019a '
    + 'été modifié.',
  verdictNotWritable: 'Non renommé\u00a0: le navigateur n\u2019a pas laissé la page écrire dans le fichier, peut-être '
    + 'en lecture seule, ou dans un dossier qui l\u2019est. Rien n\u2019a été modifié.',
  verdictNotWritten: 'Non renommé\u00a0: le navigateur n\u2019a pas pu écrire la copie renommée\u00a0; le fichier n\u2019a '
    + 'donc pas été modifié.',
  verdictChangedBeforeWrite: 'Non renommé\u00a0: le fichier a été modifié ou supprimé depuis son passage, rien n\u2019a '
    + 'donc été écrit. Rien n\u2019a été modifié. Choisissez-le à nouveau.',
  verdictNotConfirmed: 'Non confirmé\u00a0: le navigateur n\u2019a pas pu mettre la copie renommée à la place du '
    + 'fichier\u00a0; le fichier a pu être modifié, ou non. Un fichier voisin dont le nom finit par .crswap est la '
    + 'copie inachevée du navigateur et peut être supprimé.',
  verdictChangedDuringSwap: 'Non confirmé\u00a0: un autre programme a modifié le fichier pendant que le navigateur '
    + 'mettait la copie renommée à sa place.',
  verdictNotFinished: 'Non renommé\u00a0: la commande ne s\u2019est pas terminée. Rien n\u2019a été modifié.',
  verdictNotSaved: 'Non enregistré\u00a0: le fichier a été modifié ou supprimé depuis son choix\u00a0; la copie renommée '
    + 'n\u2019a donc pas pu être faite. Votre fichier n\u2019a pas été modifié. Choisissez-le à nouveau.',
  verdictOther: 'Non renommé\u00a0: voir le message de la commande.',
  nowHolds: ' Il contient désormais {bytes}, avec {field}.',
  bytes: { one: '{count} octet', many: '{count} d\u2019octets', other: '{count} octets' },
  noWholeField: 'aucun champ d\u2019indicateur entier',
  theField: 'le champ d\u2019indicateur {field}',
  unreadable: ' Il ne peut plus être lu.',

  kindRenamed: 'renommé',
  kindRenamedBefore: 'déjà renommé',
  kindNotRenamed: 'non renommé',
  kindNotConfirmed: 'non confirmé',
  headingRenamedInPlace: 'renommé sur place',
  headingNotSaved: 'non enregistré',
  headingChangedDuringSwap: 'modifié par un autre programme',
  heading: '{name}\u00a0: {verdict}',
  status: 'Code de sortie {status}',
  noStatus: 'Aucun code de sortie',
  printed: 'Ce que la commande a affiché',

  files: { one: '{count} fichier', many: '{count} de fichiers', other: '{count} fichiers' },
  kindCount: '{kind}\u00a0: {count}',
  filesByKind: '{files} ({kinds})',
  finished: 'Terminé\u00a0: {files}',
  progress: '{done} sur {files}',
  listSeparator: ', ',

  save: 'Enregistrer {name} renommé',
  nothingSavedOf: 'Rien n\u2019a été enregistré de {name}.',
  notAsked: 'Rien n\u2019a été enregistré\u00a0: le navigateur n\u2019a pas demandé où enregistrer {name}.',
  tooLargeToHold: 'Non enregistré\u00a0: {name} dépasse {most}, le maximum que cette page garde pour un '
    + 'téléchargement. Enregistrez-le dans Chrome ou Edge, ou renommez-le avec la commande objtweak.',
  beingSaved: '{name} est en cours d\u2019enregistrement par le navigateur.',
  savedAs: 'Enregistré sous {name}.',
  couldNotWrite: 'Rien n\u2019a été enregistré de {name}\u00a0: le navigateur n\u2019a pas pu écrire {file}.',
  heldMost: '1 Gio',

  leftOut: ' {what}\u00a0: {names}.',
  changedAfterRun: 'Non enregistrés, car modifiés ou supprimés après leur passage',
  nothingSaved: 'Rien n\u2019a été enregistré.{notes}',
  nothingSavedOfZip: 'Rien n\u2019a été enregistré de {name}.{notes}',
  changedInZip: 'Rien n\u2019a été enregistré\u00a0: {name} a été modifié ou supprimé pendant son enregistrement dans '
    + '{file}. Choisissez-le à nouveau, puis enregistrez à nouveau.',
  savedInZip: {
    one: '{count} fichier renommé enregistré dans {file}.{notes}',
    many: '{count} de fichiers renommés enregistrés dans {file}.{notes}',
    other: '{count} fichiers renommés enregistrés dans {file}.{notes}',
  },
  zipCouldNotWrite: 'Rien n\u2019a été enregistré\u00a0: le navigateur n\u2019a pas pu écrire {file}.',
  zipBeingSaved: {
    one: '{file} est en cours d\u2019enregistrement par le navigateur\u00a0: {count} fichier renommé.{notes}',
    many: '{file} est en cours d\u2019enregistrement par le navigateur\u00a0: {count} de fichiers renommés.{notes}',
    other: '{file} est en cours d\u2019enregistrement par le navigateur\u00a0: {count} fichiers renommés.{notes}',
  },
  zipTooLarge: 'Rien n\u2019a été enregistré\u00a0: les fichiers sont trop gros pour un seul .zip, qui contient au '
    + 'plus 4 Gio et 65\u00a0535 fichiers. Enregistrez-les dans un dossier, ou un par un.',
  eachTooLarge: 'Non enregistrés, car chacun dépasse les {most} que cette page garde pour un téléchargement\u00a0; '
    + 'enregistrez-les dans Chrome ou Edge, ou renommez-les avec la commande objtweak',
  inParts: 'Les fichiers renommés dépassent {most}, le maximum que cette page garde pour un .zip\u00a0: '
    + 'enregistrez-les en {count} fichiers .zip, un par un.{notes}',
  partName: 'renamed-{number}.zip',
  savePart: {
    one: 'Enregistrer {name} ({count} fichier)',
    many: 'Enregistrer {name} ({count} de fichiers)',
    other: 'Enregistrer {name} ({count} fichiers)',
  },
  folderUnread: 'Rien n\u2019a été enregistré\u00a0: le navigateur n\u2019a pas pu lire le dossier {name}.',
  replace: '{name} est déjà dans ce dossier. Le remplacer par la copie renommée\u00a0?',
  numbered: 'Numérotés, car un autre fichier renommé portait ce nom',
  kept: 'Laissés tels quels, non remplacés',
  notWrittenThere: 'Non enregistrés, car le navigateur n\u2019a pas pu les écrire',
  savedInFolder: {
    one: '{count} fichier renommé enregistré dans le dossier {name}.{notes}',
    many: '{count} de fichiers renommés enregistrés dans le dossier {name}.{notes}',
    other: '{count} fichiers renommés enregistrés dans le dossier {name}.{notes}',
  },

  pageTitle: 'objtweak\u00a0: renommer le champ PS2FLAG des modules objets',
  about: 'Renomme le champ d\u2019indicateur des fichiers de modules objets de PS2FLAG en PS2FLBF, exactement '
    + 'comme la commande {command}. Vos fichiers restent sur cette machine\u00a0: cette page ne lit que le champ et '
    + 'n\u2019envoie rien nulle part.',
  languageLabel: 'Langue',
  languageOfBrowser: 'Celle du navigateur ({language})',
  chooseHeading: 'Choisir des fichiers de modules',
  filesLabel: 'Fichiers de modules à renommer (chaque copie renommée est enregistrée comme un fichier à part) :',
  pickInPlace: 'Choisir des fichiers à renommer sur place\u2026',
  inPlaceNote: 'Le navigateur demande avant de laisser la page y écrire. Sur place, le navigateur écrit une copie '
    + 'renommée du fichier entier à sa place\u00a0: le propriétaire, les liens et les attributs du fichier ne sont pas '
    + 'conservés, et le disque doit avoir la place de la copie. La commande {command} les conserve tous. Le '
    + 'navigateur ne pose aucun verrou\u00a0: une modification faite au fichier par un autre programme pendant la mise '
    + 'en place de la copie est perdue\u00a0; si d\u2019autres programmes peuvent y écrire, utilisez la commande, qui '
    + 'verrouille le fichier.',
  dropInPlace: 'Renommer sur place les fichiers déposés (par une copie renommée, comme ci-dessus)',
  resultsHeading: 'Résultats',
  noneYet: 'Aucun pour l\u2019instant.',
  onlyFailures: 'N\u2019afficher que les fichiers non renommés',
  saveZip: 'Enregistrer tous les fichiers renommés en un .zip',
  saveFolder: 'Enregistrer tous les fichiers renommés dans un dossier\u2026',
  appName: 'objtweak',
  appShortName: 'objtweak',
  appDescription: 'Renomme une fois, sur place, le champ PS2FLAG des modules objets en PS2FLBF.',

  // The table, its folder choice and clear control, and the saves into a folder.
  headingVerdict: '\u00a0: {verdict}',
  statusHeard: 'Code de sortie ',
  statusNone: 'aucun',
  saveShort: 'Enregistrer',
  othersLeftOut: {
    one: '{summary}\u00a0; {count} autre fichier écarté, pas un module .obj',
    many: '{summary}\u00a0; {count} d\u2019autres fichiers écartés, pas des modules .obj',
    other: '{summary}\u00a0; {count} autres fichiers écartés, pas des modules .obj',
  },
  keptInFolder: 'Non enregistré dans le dossier\u00a0: {file} y était déjà et a été laissé tel quel.',
  appearedInFolder: 'Non enregistré dans le dossier\u00a0: un autre programme y a créé {file} pendant '
    + 'l\u2019enregistrement, et il a été laissé tel quel.',
  notWrittenInFolder: 'Non enregistré dans le dossier\u00a0: le navigateur n\u2019a pas pu écrire {file}.',
  appeared: 'Laissés tels quels, car un autre programme les y a créés pendant l\u2019enregistrement',
  refusedInFolder: 'Non enregistré dans le dossier\u00a0: le navigateur n\u2019y autorise pas le nom {file}.',
  nameRefused: 'Non enregistrés, car le navigateur n\u2019autorise pas de tels noms dans un dossier',
  tooLargeInPlace: 'Non renommé sur place\u00a0: le fichier dépasse {most}, et pour un fichier aussi gros, le '
    + 'navigateur met si longtemps à mettre la copie renommée à sa place qu\u2019une modification faite entre-temps '
    + 'au fichier par un autre programme serait perdue. Enregistrez plutôt la copie renommée, ou renommez le fichier '
    + 'sur place avec la commande objtweak, qui verrouille le fichier.',
  inPlaceMost: '4 Mio',
  savingIntoFolder: {
    one: 'Enregistrement dans le dossier\u00a0: {done} sur {count} fichier.',
    many: 'Enregistrement dans le dossier\u00a0: {done} sur {count} de fichiers.',
    other: 'Enregistrement dans le dossier\u00a0: {done} sur {count} fichiers.',
  },
  savingZip: {
    one: 'Enregistrement de {file}\u00a0: {done} sur {count} fichier.',
    many: 'Enregistrement de {file}\u00a0: {done} sur {count} de fichiers.',
    other: 'Enregistrement de {file}\u00a0: {done} sur {count} fichiers.',
  },
  holdingZip: {
    one: 'Création de {file}\u00a0: {done} sur {count} fichier.',
    many: 'Création de {file}\u00a0: {done} sur {count} de fichiers.',
    other: 'Création de {file}\u00a0: {done} sur {count} fichiers.',
  },
  dropNote: 'Ou déposez des fichiers et des dossiers n\u2019importe où sur cette page.',
  folderLabel: 'Ou un dossier\u00a0: ses modules .obj, y compris dans ses sous-dossiers\u00a0:',
  pickFolder: 'Choisir un dossier\u2026',
  clear: 'Effacer les résultats',
  columnFile: 'Fichier',
  columnVerdict: 'Résultat',
  columnStatus: 'Code',
  columnSave: 'Enregistrer',
  // A save of all's last word, kept past the start of the next run.
  previousSave: 'Enregistrement de tout de l\'exécution précédente\u00a0:',
  dismissSave: 'Masquer',
  dismissSaveLabel: 'Masquer l\'enregistrement de tout de l\'exécution précédente',
};
